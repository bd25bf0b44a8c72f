#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// Whether an object (a component, a system) is a T, with the answer for each concrete class
// worked out once. A dynamic_cast that fails compares type names, and the engine asks "is it a
// T" thousands of times a frame (every component of every object a look-up walks past).
// Answers are kept per thread in a small fixed table, so asking never allocates; once the table
// is half full the rest are simply cast.
template <class T>
class TypeMatch {
public:
    template <class Base>
    static T* Cast(Base* p) {
        if constexpr (!std::is_base_of_v<Base, T> || std::is_same_v<Base, T>) {
            return dynamic_cast<T*>(p);
        } else {
            if (!p)
                return nullptr;
            const std::type_info* type = &typeid(*p);
            // Fibonacci hashing of the address; type records are at least 8 bytes apart.
            size_t i = static_cast<size_t>(
                (uint64_t{reinterpret_cast<uintptr_t>(type)} * 0x9E3779B97F4A7C15ull) >>
                (64 - kBits));
            for (;; i = (i + 1) & (kSlots - 1)) {
                const Answer& a = s_answers[i];
                if (a.type == type)
                    return a.bIs ? static_cast<T*>(p) : nullptr;
                if (!a.type)
                    break;
            }
            T* cast = dynamic_cast<T*>(p);
            if (s_iKnown < kSlots / 2) {
                s_answers[i] = {type, cast != nullptr};
                ++s_iKnown;
            }
            return cast;
        }
    }

private:
    static constexpr int kBits = 6;
    static constexpr size_t kSlots = size_t{1} << kBits;
    struct Answer {
        const std::type_info* type;
        bool bIs;
    };
    static inline thread_local Answer s_answers[kSlots] = {};
    static inline thread_local size_t s_iKnown = 0;
};
