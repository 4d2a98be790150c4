#include <gtest/gtest.h>

#include "shell/fx/FXLuaTestSupport.h"

namespace kestrel::fxtest {
namespace {

struct ErrorCase {
    const char* statements;
    const char* expected;
};

// Every refusal of the module, exactly as the script sees it.
const ErrorCase Cases[] = {
    {"fx.easing_add(nil, 1)", "expected value of type kestrel::Easing but got nil"},
    {"fx.easing_sub(1, {})", "expected value of type kestrel::Easing but got table"},
    {"fx.easing_mul(1, fx.one())", "expected value of type kestrel::Easing but got kestrel::FX"},
    {"fx.easing_bezier({0, 0, 0, 0, 0, 0, 1, 1}, 5)", "not a table"},
    {"fx.easing_bezier(nil)", "not a table"},
    {"fx.easing_bezier()", "easing_bezier: expected at least one table of eight numbers"},
    {"fx.easing_rx(5)", "expected rx value"},
    {"fx.easing_rx(fx.easing_const(1))", "expected rx value"},
    {"fx.rand_trajectory(fx.easing_const(0), 1, 3)",
     "expected value of type kestrel::Easing but got number"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 1e9)",
     "rand_trajectory: n must be 0 to 1024, got 1000000000"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, -1)",
     "rand_trajectory: n must be 0 to 1024, got -1"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 1025)",
     "rand_trajectory: n must be 0 to 1024, got 1025"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 2).instantiate(nil, 1)",
     "expected self to be kestrel::RandTrajectory (method call with '.' instead of ':'?)"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 2).instantiate(e, 1)",
     "expected value of type kestrel::RandTrajectory but got kestrel::Easing"},
    {"fx.GetSplineSolver().addPoint(5, 1, 2)",
     "expected self to be kestrel::SplineSolver (method call with '.' instead of ':'?)"},
    {"fx.GetSplineSolver().clear()",
     "expected self to be kestrel::SplineSolver (method call with '.' instead of ':'?)"},
    {"fx.GetSplineSolver().solve(fx.easing_const(1))",
     "expected self to be kestrel::SplineSolver (method call with '.' instead of ':'?)"},
    {"local s = fx.GetSplineSolver() s:clear() s:solve()", "Error: spline has no points"},
};

using LuaFXErrorsTest = FXLuaTest;

TEST_F(LuaFXErrorsTest, EveryRefusalHasItsText) {
    for (const ErrorCase& c : Cases)
        EXPECT_EQ(errorOf(c.statements), c.expected) << c.statements;
}

}  // namespace
}  // namespace kestrel::fxtest
