/*
 * Exercises match3::Config, the base for records of settings. A subclass declares a setting by
 * initialising the field with Num, Int, Length, LengthFactor or Str, which gives the default and
 * enters the key in a table shared by the class. parseData then walks the data, fills the declared
 * fields and converts lengths with the context's scale.
 */
#include "match3/utils/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "error/Error.h"

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

class Visual : public match3::Config {
public:
    // Num starts as NaN, Int as 0 and Str as an empty text, until data is parsed.
    double Time = Num("Time", &Visual::Time);
    int32_t Segments = Int("Segments", &Visual::Segments);
    std::string Label = "set by code";  // not a setting
};

class Sizes : public match3::Config {
public:
    double Radius = Length("Radius", &Sizes::Radius);
    double Falloff = LengthFactor("Falloff", &Sizes::Falloff);
    std::string Name = Str("Name", &Sizes::Name);
};

class Rings : public Visual {
public:
    double Width = Length("Width", &Rings::Width);
    std::vector<Visual> rings;

    void parseData(const match3::IConfigContext& context, const Record& data) override {
        // Fills the settings of Visual and Rings in one go. It skips "rings" as an undeclared key,
        // so the nested records are read by hand below.
        Config::parseData(context, data);
        // Parsing again replaces the earlier rings instead of adding to them.
        rings.clear();
        for (const Value& v : *data.find("rings")->asArray()) {
            rings.emplace_back();
            rings.back().parseData(context, *v.asRecord());
        }
    }
};

struct Scale : match3::IConfigContext {
    // With 114, a Length of 2 becomes 2 * 114 = 228, and a LengthFactor of 228 becomes 228 / 114 =
    // 2.
    double getLengthScale() const override { return 114; }
};

// Gives a text for both outcomes, so one comparison checks the message and that something was
// thrown. Other exception types escape and fail the test.
std::string failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const kestrel::Error& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(ConfigTest, FillsDeclaredSettingsAndIgnoresOtherKeys) {
    Visual v;
    EXPECT_TRUE(std::isnan(v.Time));
    EXPECT_EQ(v.Segments, 0);
    v.parseData(Scale(), Record{{"Time", 0.5}, {"Segments", 3}, {"Extra", "x"}});
    EXPECT_EQ(v.Time, 0.5);
    EXPECT_EQ(v.Segments, 3);
    EXPECT_EQ(v.Label, "set by code");
}

TEST(ConfigTest, ConvertsLengthsByTheContextScale) {
    Sizes s;
    EXPECT_EQ(s.Name, "");
    s.parseData(Scale(), Record{{"Name", "glow"}, {"Radius", 2}, {"Falloff", 228}});
    EXPECT_EQ(s.Radius, 228);
    EXPECT_EQ(s.Falloff, 2);
    EXPECT_EQ(s.Name, "glow");
}

TEST(ConfigTest, RaisesOnTheFirstProblemInDataOrder) {
    // Entries are checked in data order: the last two rows hold two bad values each, and the one
    // that comes first decides the message. 2147483648 is one above the int32_t maximum.
    const std::pair<Record, const char*> cases[] = {
        {Record{{"Time", 0.5}}, "Missing key 'Segments'"},
        {Record{}, "Missing key 'Time'"},
        {Record{{"Time", 0.5}, {"Segments", 2.5}}, "invalid node - expected int"},
        {Record{{"Time", 0.5}, {"Segments", 2147483648.0}}, "invalid node - expected int"},
        {Record{{"Time", 0.5}, {"Segments", "3"}}, "invalid node - expected int"},
        {Record{{"Time", "0.5"}, {"Segments", 3}}, "invalid node - expected number"},
        {Record{{"Time", nullptr}, {"Segments", 3}}, "invalid node - expected number"},
        {Record{{"Segments", 2.5}, {"Time", "x"}}, "invalid node - expected int"},
        {Record{{"Time", "x"}, {"Segments", 2.5}}, "invalid node - expected number"},
    };
    for (const auto& c : cases) {
        Visual v;
        EXPECT_EQ(failure([&] { v.parseData(Scale(), c.first); }), c.second);
    }
    Sizes s;
    EXPECT_EQ(failure([&] {
                  // Radius and Falloff are missing too, but missing keys are reported after the
                  // entries, so the wrong type of Name wins.
                  s.parseData(Scale(), Record{{"Name", 1}});
              }),
              "invalid node - expected string");
}

TEST(ConfigTest, RepeatedKeyIsRejectedAndEarlierFieldsKeepTheirValues) {
    Visual v;
    // The first Time stays at 0.7: the repeat is refused before 0.9 is stored, and nothing is
    // rolled back.
    const std::pair<std::string, Value> entries[] = {{"Time", 0.7}, {"Segments", 1}, {"Time", 0.9}};
    EXPECT_EQ(failure([&] { v.parseEntries(Scale(), entries); }), "Duplicate key 'Time'");
    EXPECT_EQ(v.Time, 0.7);
    EXPECT_EQ(v.Segments, 1);
}

TEST(ConfigTest, InstancesShareTheClassTable) {
    Visual first;
    const auto keys = first.declaredKeys();
    EXPECT_EQ(keys, (std::vector<std::string>{"Time", "Segments"}));
    Visual second;
    EXPECT_EQ(first.declaredKeys(), keys);
    EXPECT_EQ(second.declaredKeys(), keys);
    Visual copy = second;
    copy.parseData(Scale(), Record{{"Time", 1}, {"Segments", 2}});
    EXPECT_EQ(copy.Segments, 2);
}

TEST(ConfigTest, DerivedRecordFillsItsBaseSettingsAndNestedRecords) {
    Rings r;
    EXPECT_EQ(r.declaredKeys(), (std::vector<std::string>{"Time", "Segments", "Width"}));
    Visual plain;  // a base instance built after the derived one still has only its own keys
    EXPECT_EQ(plain.declaredKeys(), (std::vector<std::string>{"Time", "Segments"}));

    r.parseData(Scale(), Record{{"Width", 0.5},
                                {"Time", 2},
                                {"Segments", 4},
                                {"rings", ValueArray{Record{{"Time", 1}, {"Segments", 1}}}}});
    // Width is a Length: 0.5 * 114 = 57.
    EXPECT_EQ(r.Width, 57);
    EXPECT_EQ(r.Time, 2);
    ASSERT_EQ(r.rings.size(), 1u);
    EXPECT_EQ(r.rings[0].Segments, 1);
    Rings other;
    EXPECT_EQ(failure([&] {
                  // The record has no rings either, but Config::parseData throws before they are
                  // read.
                  other.parseData(Scale(), Record{{"Width", 1}, {"Time", 2}});
              }),
              "Missing key 'Segments'");
}

}  // namespace
