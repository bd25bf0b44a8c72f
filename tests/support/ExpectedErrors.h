#pragma once
#include <string>
#include <vector>

// Declares the error lines a test provokes on purpose: while it lives, a test engine lets
// error lines holding one of the fragments pass (any other error line fails the test).
// Declared before a fixture, it covers what the fixture logs while it is built.
class ExpectedErrors {
public:
    explicit ExpectedErrors(std::vector<std::string> fragments);
    ~ExpectedErrors();
    ExpectedErrors(const ExpectedErrors&) = delete;
    ExpectedErrors& operator=(const ExpectedErrors&) = delete;

    // Whether a living declaration covers the line.
    static bool Cover(const std::string& sLine);

private:
    std::vector<std::string> m_fragments;
};
