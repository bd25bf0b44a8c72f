#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"

class Behaviour;

// Operations reachable by name (delayed calls, messages, animation events). Each class lists
// its own and chains to its base's table; the call is virtual, so an override is what runs.
class MethodTable {
public:
    using Call = void (*)(Behaviour&);
    MethodTable(const MethodTable* pBase, std::vector<std::pair<std::string_view, Call>> entries)
        : m_pBase(pBase), m_entries(std::move(entries)) {
        for (size_t i = 0; i < m_entries.size(); ++i)
            for (size_t j = i + 1; j < m_entries.size(); ++j)
                CK_ASSERT(m_entries[i].first != m_entries[j].first,
                          "a method table lists a name twice: the second is never called");
    }

    Call Find(std::string_view sName) const {
        for (const MethodTable* t = this; t; t = t->m_pBase)
            for (const auto& [name, call] : t->m_entries)
                if (name == sName)
                    return call;
        return nullptr;
    }

private:
    const MethodTable* m_pBase;
    std::vector<std::pair<std::string_view, Call>> m_entries;
};

// In a class body: CK_BEHAVIOUR(Soldier, Behaviour). Declares the class name and its table.
#define CK_BEHAVIOUR(Class, Base)                 \
public:                                           \
    static const MethodTable& StaticMethods();    \
    const MethodTable& Methods() const override { \
        return StaticMethods();                   \
    }                                             \
    const char* TypeName() const override {       \
        return #Class;                            \
    }                                             \
    using BaseClass = Base;                       \
                                                  \
private:

// In the .cpp: CK_METHODS(Soldier, CK_METHOD(Soldier, Climb), CK_METHOD(Soldier, Rest))
#define CK_METHOD(Class, Name)                                      \
    std::pair<std::string_view, MethodTable::Call> {                \
#Name, [](Behaviour & b) { static_cast<Class&>(b).Name(); } \
    }
#define CK_METHODS(Class, ...)                                                             \
    const MethodTable& Class::StaticMethods() {                                            \
        static const MethodTable table(&Class::BaseClass::StaticMethods(), {__VA_ARGS__}); \
        return table;                                                                      \
    }
