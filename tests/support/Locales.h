// SPDX-License-Identifier: MIT
#pragma once

// Sort tests run in each of these collation settings: the C locale of servers
// and CI machines, and a user's en_US.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

inline const char* const SortLocales[] = {"C.UTF-8", "en_US.UTF-8"};

// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name))
            FOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (FOld)
            setenv(FName.c_str(), FOld->c_str(), 1);
        else
            unsetenv(FName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

// A test parameterised by a locale name, made the collation setting (LC_ALL)
// for the test.
class InLocale : public ::testing::WithParamInterface<const char*> {
protected:
    InLocale() : FLocale("LC_ALL", GetParam()) {}

private:
    ScopedEnv FLocale;
};

// "C.UTF-8" names its test "C_UTF_8".
inline std::string LocaleTestName(const char* locale) {
    std::string name(locale);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

#define QV_IN_SORT_LOCALES(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Locales, Suite, ::testing::ValuesIn(SortLocales),                     \
                             [](const auto& info) { return LocaleTestName(info.param); })
