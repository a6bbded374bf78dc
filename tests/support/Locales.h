#pragma once

// Sort tests run in each of these locales: the C locale of servers and CI
// machines, and a user's en_US.
#include <gtest/gtest.h>

#include <QLocale>

inline const char* const SortLocales[] = {"C", "en_US"};

// A test parameterised by a locale name, made the default locale for the test.
class InLocale : public ::testing::WithParamInterface<const char*> {
protected:
    InLocale() { QLocale::setDefault(QLocale(GetParam())); }
    ~InLocale() { QLocale::setDefault(QLocale::system()); }
};

#define QV_IN_SORT_LOCALES(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Locales, Suite, ::testing::ValuesIn(SortLocales),                     \
                             [](const auto& info) { return std::string(info.param); })
