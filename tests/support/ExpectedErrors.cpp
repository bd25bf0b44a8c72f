/*
 * Keeps the log fragments of the living ExpectedErrors objects and tells through Cover whether a
 * log line contains one of them.
 */
#include "tests/support/ExpectedErrors.h"

#include <algorithm>
#include <utility>

namespace {
std::vector<const std::vector<std::string>*>& Living() {
    static std::vector<const std::vector<std::string>*> living;
    return living;
}
}  // namespace

ExpectedErrors::ExpectedErrors(std::vector<std::string> fragments)
    : m_fragments(std::move(fragments)) {
    // Registers the member's address, not a copy, so the destructor must remove it.
    Living().push_back(&m_fragments);
}

ExpectedErrors::~ExpectedErrors() {
    std::erase(Living(), &m_fragments);
}

bool ExpectedErrors::Cover(const std::string& sLine) {
    return std::any_of(Living().begin(), Living().end(), [&](const auto* fragments) {
        return std::any_of(fragments->begin(), fragments->end(), [&](const std::string& f) {
            return sLine.find(f) != std::string::npos;
        });
    });
}
