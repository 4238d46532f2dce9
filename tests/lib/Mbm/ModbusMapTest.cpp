#include "lib/Mbm/ClsModbusMap.h"

#include <gtest/gtest.h>

namespace {

struct Lookup {
    int category;
    const char* name;
    char axis;
    int step;
    int address;
};

TEST(ModbusMap, FindsRegistersByCategory)
{
    const Lookup cases[] = {
        {1, "ESTOP", 0, 0, 11},     {6, "XOUT0", 0, 0, 2},       {2, "STEPSL5", 0, 0, 27},
        {2, "X", 'Y', 3, 18},       {4, "CON", 0, 0, 1009},      {3, "XSL-", 0, 0, 1115},
        {7, "Y_ACAC", 0, 0, 1139},  {8, nullptr, 'X', 0, 50},    {8, "RUN0", 'X', 199, 448},
        {8, nullptr, 'Y', 0, 450},  {3, nullptr, 'Y', 199, 848}, {8, nullptr, 'X', 200, -1},
        {8, nullptr, 'Y', 256, -1}, {8, nullptr, 'Y', -1, -1},   {8, nullptr, 0, 0, -1},
        {4, "con", 0, 0, -1},       {5, "XOUT0", 0, 0, -1},      {4, "XOUT0", 0, 0, -1},
    };
    for (const Lookup& c : cases)
        EXPECT_EQ(TClsModbusMap().GetAddress(c.category, c.name, c.axis, c.step), c.address) << &c - cases;
}

TEST(ModbusMap, FindsRegistersByFunction)
{
    const Lookup cases[] = {
        {1, "RST", 0, 0, 10},   {5, "XOUT0", 0, 0, 2},       {6, "XOUT0", 0, 0, -1}, {6, "XMOD", 0, 0, 1000},
        {4, "XIN", 0, 0, 1010}, {16, nullptr, 'Y', 25, 500}, {8, "XMOD", 0, 0, -1},
    };
    for (const Lookup& c : cases)
        EXPECT_EQ(TClsModbusMap().GetAddressForFunction(c.category, c.name, c.axis, c.step), c.address)
            << &c - cases;
}

} // namespace
