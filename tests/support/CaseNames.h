#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace cargame::testing {

// The name of a case of a table test from its plain-words `name` ("a car alongside" -> "a_car_alongside"): gtest
// takes only letters, digits and underscores.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace cargame::testing
