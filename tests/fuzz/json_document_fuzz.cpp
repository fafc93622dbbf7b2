// Parses arbitrary bytes as a JSON document and reads it by paths taken from
// the input. Nothing crashes, and the readers agree with one another: the
// type decides what the text, the count and the JSON form can be, and the
// JSON form of any value parses back to the same value.
//
// Input: an optional first line of paths separated by tabs, then the JSON
// text. Without a line end the whole input is the JSON text and a fixed set
// of paths is read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_document.h"
#include "data/number.h"
#include "data/text.h"
#include "tests/fuzz/fuzz_support.h"

namespace articlecheck::fuzz {
namespace {

constexpr std::string_view kDefaultPaths[] = {
    "", "data", "data.list", "data.list[0].titleurl", "[0]", "[1].a", "a.b[2]",
};

bool StartsWith(std::string_view text, char c) { return !text.empty() && text.front() == c; }

void CheckPath(const JsonDocument& doc, std::string_view path) {
  JsonValueType type = doc.TypeOf(path);
  int count = doc.MemberCount(path);
  Text text = doc.GetText(path);
  Text json = doc.GetText(path, /*as_json=*/true);

  FUZZ_CHECK(count >= 0);
  if (count > 0) FUZZ_CHECK(type == JsonValueType::kObject || type == JsonValueType::kArray);
  switch (type) {
    case JsonValueType::kOther:
      FUZZ_CHECK(text.empty() && json.empty());
      return;
    case JsonValueType::kNull:
      FUZZ_CHECK(text.empty());
      FUZZ_CHECK(json.empty() || json == "null");
      return;
    case JsonValueType::kBoolean:
      FUZZ_CHECK(text == "true" || text == "false");
      FUZZ_CHECK(json == text);
      break;
    case JsonValueType::kNumber:
      FUZZ_CHECK(text == NumberToText(doc.GetNumber(path)));
      break;
    case JsonValueType::kObject:
      FUZZ_CHECK(StartsWith(json, '{') && text == json);
      break;
    case JsonValueType::kArray:
      FUZZ_CHECK(StartsWith(json, '[') && text == json);
      break;
    case JsonValueType::kString:
      FUZZ_CHECK(StartsWith(json, '"'));
      break;
    default:
      FUZZ_CHECK(!"TypeOf answered a code outside the documented set");
  }
  if (type != JsonValueType::kNumber) FUZZ_CHECK(doc.GetNumber(path) == 0);

  // The JSON form of the value parses back to the same value.
  JsonDocument copy;
  FUZZ_CHECK(copy.Parse(json));
  FUZZ_CHECK(copy.TypeOf("") == type);
  FUZZ_CHECK(copy.MemberCount("") == count);
  FUZZ_CHECK(copy.GetText("", true) == json);
  FUZZ_CHECK(copy.GetText("") == text);
}

void CheckAll(const std::uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> paths;
  std::string_view json = input;
  if (size_t line_end = input.find('\n'); line_end != std::string_view::npos) {
    std::string_view line = input.substr(0, line_end);
    json = input.substr(line_end + 1);
    for (size_t begin = 0;;) {
      size_t tab = line.find('\t', begin);
      paths.push_back(line.substr(begin, tab - begin));
      if (tab == std::string_view::npos) break;
      begin = tab + 1;
    }
  } else {
    paths.assign(std::begin(kDefaultPaths), std::end(kDefaultPaths));
  }

  JsonDocument doc;
  bool parsed = doc.Parse(json);
  if (!parsed) {
    FUZZ_CHECK(doc.MemberCount("") == 0);
    FUZZ_CHECK(doc.GetText("").empty());
  } else {
    FUZZ_CHECK(doc.TypeOf("") != JsonValueType::kNull);
  }
  for (std::string_view path : paths) CheckPath(doc, path);

  // Parsing is repeatable and replaces whatever was there before.
  JsonDocument again;
  again.Parse("{\"data\":{\"list\":[1]}}");
  FUZZ_CHECK(again.Parse(json) == parsed);
  FUZZ_CHECK(again.GetText("", true) == doc.GetText("", true));

  doc.Destroy();
  for (std::string_view path : paths) {
    FUZZ_CHECK(doc.GetText(path).empty() && doc.MemberCount(path) == 0);
  }
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}
