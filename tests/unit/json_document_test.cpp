/*
 * Exercises JsonDocument, which holds one parsed JSON value and reads it through paths of dotted
 * member names and [n] indexes. Parse replaces whatever was held. When Parse fails, the root
 * becomes null, so no earlier value can be read afterward. GetText, TypeOf, MemberCount and
 * GetNumber all walk the same path syntax, with text coming back in GBK. Destroy drops the value
 * until Init gives back an empty object.
 */
#include "data/json_document.h"

#include <string>

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

// This shape is the result list the tests read; later tests also load it first as the earlier
// value that a new parse must wipe.
constexpr char kResultList[] = R"({"data":{"list":[{"titleurl":"x"},{"titleurl":"y"}]}})";

TEST(JsonDocumentTest, ReadsAResultList) {
  JsonDocument doc;
  EXPECT_EQ(doc.VariableName(), "da");
  ASSERT_TRUE(doc.Parse(kResultList));
  EXPECT_EQ(doc.MemberCount("data.list"), 2);
  EXPECT_EQ(doc.GetText("data.list[0].titleurl"), "x");
  EXPECT_EQ(doc.GetText("data.list[1].titleurl"), "y");
  // Index 2 is past the end of the two-entry list, which gives empty text rather than an error.
  EXPECT_EQ(doc.GetText("data.list[2].titleurl"), "");
  // MemberCount on an object counts its members: "data" holds only "list", and the root "" holds
  // only "data".
  EXPECT_EQ(doc.MemberCount("data"), 1);
  EXPECT_EQ(doc.MemberCount(""), 1);
}

struct ParseCase {
  std::string json;
  bool parsed;
};

TEST(JsonDocumentTest, ParseResults) {
  // Only a complete single JSON value parses, and scalars are accepted at the top level. A
  // top-level null is refused, as are blank input, truncation, trailing text, a trailing comma,
  // single quotes and non-JSON bytes.
  const ParseCase cases[] = {
      {"", false},
      {"   ", false},
      {"null", false},
      {R"({"data":{"list":[1,2]})", false},  // truncated
      {R"({"a":1} x)", false},               // trailing garbage
      {"[1,]", false},
      {"{'a':1}", false},
      {"not json", false},
      {"\xD6\xD0\xCE\xC4", false},  // GBK text, not JSON
      {"\x01\x02\xFF", false},
      {"[]", true},
      {"{}", true},
      {"0", true},
      {"false", true},
      {R"("s")", true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.json));
    JsonDocument doc;
    // Each case starts from kResultList loaded, so the checks below can see whether any of it
    // survived.
    ASSERT_TRUE(doc.Parse(kResultList));
    EXPECT_EQ(doc.Parse(c.json), c.parsed);
    // Whatever happened, nothing of the earlier value is left.
    EXPECT_EQ(doc.MemberCount("data.list"), 0);
    EXPECT_EQ(doc.GetText("data.list[0].titleurl"), "");
    // The root is only checked on failure, because a successful parse may leave a scalar or an
    // empty array at the root.
    if (!c.parsed) {
      EXPECT_EQ(doc.TypeOf(""), JsonValueType::kNull);
      EXPECT_EQ(doc.MemberCount(""), 0);
      EXPECT_EQ(doc.GetText(""), "");
    }
  }
}

// A second Parse replaces the whole value rather than merging into it: "a" and "list" disappear.
TEST(JsonDocumentTest, SecondParseReplacesTheFirst) {
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(R"({"a":"1","list":[1,2,3]})"));
  ASSERT_TRUE(doc.Parse(R"({"b":"2"})"));
  EXPECT_EQ(doc.GetText("a"), "");
  EXPECT_EQ(doc.MemberCount("list"), 0);
  EXPECT_EQ(doc.GetText("b"), "2");
}

// One document with one member of each kind, read by every operation.
class JsonValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Builds one object with a member of every JSON type. The last member's name and value are GBK
    // bytes, so a path written in GBK finds that member.
    ASSERT_TRUE(doc_.Parse(R"({"ten":10,"half":2.50,"big":12345678901234,"neg":-3,)"
                           R"("small":0.00001,"yes":true,"no":false,"nothing":null,)"
                           R"("obj":{},"arr":[],"s":"str","pair":{"k":[1,"v"]},)"
                           R"("emoji":"a\ud83d\ude00b","zero":"a\u0000b",)"
                           "\"\xD6\xD0\":\"\xCE\xC4\"}"));  // {"中":"文"} in GBK
  }
  JsonDocument doc_;
};

TEST_F(JsonValuesTest, GetText) {
  const struct {
    const char* path;
    std::string expected;
  } cases[] = {
      {"ten", "10"},          {"half", "2.5"},          {"big", "1.234567890123e+013"},
      {"neg", "-3"},          {"small", "1e-005"},      {"yes", "true"},
      {"no", "false"},        {"nothing", ""},          {"missing", ""},
      {"missing.deeper", ""}, {"nothing.deeper", ""},   {"s", "str"},
      {"emoji", "a?b"},  // GBK has no form for the emoji
      {"zero", "a"},          {"\xD6\xD0", "\xCE\xC4"}, {"pair", R"({"k":[1,"v"]})"},
      {"pair.k[1]", "v"},     {"pair.k", R"([1,"v"])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(doc_.GetText(c.path), c.expected);
  }
  // With the second argument true, GetText returns JSON form: strings are quoted and null becomes
  // "null". A missing member still gives "", so this form tells null apart from missing.
  EXPECT_EQ(doc_.GetText("s", true), "\"str\"");
  EXPECT_EQ(doc_.GetText("nothing", true), "null");
  EXPECT_EQ(doc_.GetText("missing", true), "");
}

TEST_F(JsonValuesTest, TypeOfAndMemberCount) {
  const struct {
    const char* path;
    JsonValueType type;
    int count;
  } cases[] = {
      {"nothing", JsonValueType::kNull, 0},
      {"yes", JsonValueType::kBoolean, 0},
      {"ten", JsonValueType::kNumber, 0},
      {"obj", JsonValueType::kObject, 0},
      {"arr", JsonValueType::kArray, 0},
      {"s", JsonValueType::kString, 0},
      {"pair", JsonValueType::kObject, 1},
      {"pair.k", JsonValueType::kArray, 2},
      {"pair.k[5]", JsonValueType::kNull, 0},   // past the end
      {"missing", JsonValueType::kNull, 0},     // last member missing
      {"s.length", JsonValueType::kNull, 0},    // no members on a string
      {"missing.x", JsonValueType::kOther, 0},  // through a missing value
      {"nothing.x", JsonValueType::kOther, 0},  // through null
      {"pair.k[5].x", JsonValueType::kOther, 0},
      {"pair..k", JsonValueType::kOther, 0},  // malformed paths
      {"pair.", JsonValueType::kOther, 0},
      {".pair", JsonValueType::kOther, 0},
      {"pair.k[x]", JsonValueType::kOther, 0},
      {"pair.k[1", JsonValueType::kOther, 0},
      {"pair.k[1]x", JsonValueType::kOther, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(doc_.TypeOf(c.path), c.type);
    EXPECT_EQ(doc_.MemberCount(c.path), c.count);
  }
  EXPECT_EQ(doc_.TypeOf(""), JsonValueType::kObject);
  EXPECT_EQ(doc_.GetNumber("half"), 2.5);
  // GetNumber on a string gives 0.
  EXPECT_EQ(doc_.GetNumber("s"), 0);
}

TEST(JsonDocumentTest, PathMayBeginWithAnIndex) {
  JsonDocument doc;
  // A path may start with an index, so a top-level array is read as "[0]", "[1]" and so on.
  ASSERT_TRUE(doc.Parse(R"(["first","second",7])"));
  EXPECT_EQ(doc.MemberCount(""), 3);
  EXPECT_EQ(doc.GetText("[0]"), "first");
  EXPECT_EQ(doc.GetText("[1]"), "second");
  EXPECT_EQ(doc.GetText("[2]"), "7");
  EXPECT_EQ(doc.GetText("[3]"), "");
  EXPECT_EQ(doc.TypeOf("[0]"), JsonValueType::kString);
}

TEST(JsonDocumentTest, EmptyArrayAndObject) {
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse("[]"));
  EXPECT_EQ(doc.MemberCount(""), 0);
  ASSERT_TRUE(doc.Parse("{}"));
  EXPECT_EQ(doc.MemberCount(""), 0);
  EXPECT_EQ(doc.MemberCount("data.list"), 0);
}

// The nesting limit is 1000: 1000 levels parse and 1001 do not. Deeper input is refused whether or
// not it is closed, and nested objects are refused just like arrays.
TEST(JsonDocumentTest, NestingLimit) {
  auto nested = [](int depth, bool closed) {
    std::string s(depth, '[');
    if (closed) s.append(depth, ']');
    return s;
  };
  JsonDocument doc;
  EXPECT_TRUE(doc.Parse(nested(1000, true)));
  EXPECT_EQ(doc.TypeOf("[0][0][0]"), JsonValueType::kArray);
  // GetText("") writes the whole value back as JSON, even at the deepest allowed level.
  EXPECT_EQ(doc.GetText(""), nested(1000, true));  // written back at the deepest level
  EXPECT_FALSE(doc.Parse(nested(1001, true)));
  EXPECT_FALSE(doc.Parse(nested(100000, true)));
  EXPECT_FALSE(doc.Parse(nested(100000, false)));
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
  objects += "1";
  objects.append(100000, '}');
  EXPECT_FALSE(doc.Parse(objects));
  // After the failed parse, nothing from the deep object can be reached.
  EXPECT_EQ(doc.GetText("a.a"), "");
  // The document is still usable.
  EXPECT_TRUE(doc.Parse(kResultList));
  EXPECT_EQ(doc.GetText("data.list[1].titleurl"), "y");
}

TEST(JsonDocumentTest, TenThousandEntries) {
  // Builds 10000 entries and reads every one back by index; index 10000 is one past the end.
  std::string json = R"({"data":{"list":[)";
  for (int i = 0; i < 10000; ++i) {
    if (i > 0) json += ',';
    json += R"({"titleurl":"https://example.test/)" + std::to_string(i) + R"("})";
  }
  json += "]}}";
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(json));
  ASSERT_EQ(doc.MemberCount("data.list"), 10000);
  for (int i = 0; i < 10000; ++i) {
    ASSERT_EQ(doc.GetText("data.list[" + std::to_string(i) + "].titleurl"),
              "https://example.test/" + std::to_string(i));
  }
  EXPECT_EQ(doc.GetText("data.list[10000].titleurl"), "");
}

TEST(JsonDocumentTest, DestroyAndInit) {
  JsonDocument doc;
  // A fresh document's root is an empty object, not null.
  EXPECT_EQ(doc.TypeOf(""), JsonValueType::kObject);  // starts as an empty object
  ASSERT_TRUE(doc.Parse(kResultList));
  doc.Destroy();
  EXPECT_EQ(doc.MemberCount("data.list"), 0);
  EXPECT_EQ(doc.GetText("data.list[0].titleurl"), "");
  // After Destroy there is no value at all, so stepping to "data" gives kOther rather than kNull.
  EXPECT_EQ(doc.TypeOf("data"), JsonValueType::kOther);
  // Parse is refused after Destroy until Init restores the empty object.
  EXPECT_FALSE(doc.Parse(kResultList));
  doc.Init();
  EXPECT_EQ(doc.TypeOf(""), JsonValueType::kObject);
  EXPECT_TRUE(doc.Parse(kResultList));
  EXPECT_EQ(doc.MemberCount("data.list"), 2);
}

}  // namespace
}  // namespace articlecheck
