#include "data/json_document.h"

#include <array>
#include <exception>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/charset_codec.h"
#include "data/json_path.h"
#include "data/number.h"

namespace articlecheck {

using Json = nlohmann::json;

namespace {

// Deeper input is refused rather than built: reading and writing a value
// recurse over its nesting, and a hostile page must not exhaust the stack.
constexpr std::size_t kMaxDepth = 1000;

// The last element or member of a container; nullptr for an empty one and
// for a string, number, boolean or null.
Json* LastChild(Json& value) {
  if (value.is_array()) {
    auto& elements = value.get_ref<Json::array_t&>();
    return elements.empty() ? nullptr : &elements.back();
  }
  if (value.is_object()) {
    auto& members = value.get_ref<Json::object_t&>();
    return members.empty() ? nullptr : &std::prev(members.end())->second;
  }
  return nullptr;
}

// Removes the last element or member of a non-empty container. Neither a
// vector's pop_back nor a map's erase allocates.
void DropLastChild(Json& value) noexcept {
  if (value.is_array()) {
    value.get_ref<Json::array_t&>().pop_back();
  } else {
    auto& members = value.get_ref<Json::object_t&>();
    members.erase(std::prev(members.end()));
  }
}

// Frees `root`'s whole tree, leaving null, without allocating: the library's
// own teardown first moves every element of a container into a vector of its
// own, which for a list of millions of entries asks for tens of megabytes
// more just when memory may have run out, inside a destructor that must not
// throw. Here the tree is taken apart from its last leaves: a value with no
// children is dropped from its parent's end, a container with children is
// entered. The path of entered containers lives on the stack; a parsed
// document is never deeper than kMaxDepth, so it always fits.
void ReleaseTree(Json& root) noexcept {
  std::array<Json*, kMaxDepth + 2> path;
  std::size_t depth = 0;
  path[depth++] = &root;
  while (depth > 0) {
    Json& node = *path[depth - 1];
    Json* child = LastChild(node);
    if (child == nullptr) {
      --depth;  // emptied; its parent drops it next
      if (depth > 0) DropLastChild(*path[depth - 1]);
    } else if (LastChild(*child) == nullptr) {
      DropLastChild(node);  // a leaf or an empty container
    } else if (depth < path.size()) {
      path[depth++] = child;
    } else {
      // Deeper than anything Parse builds; the library's own teardown.
      DropLastChild(node);
    }
  }
  root = nullptr;  // an empty container or a leaf: nothing left to allocate for
}

// Owns a tree and frees it with ReleaseTree, also when unwinding.
struct OwnedJson {
  Json json;
  OwnedJson() = default;
  OwnedJson(const OwnedJson&) = delete;
  OwnedJson& operator=(const OwnedJson&) = delete;
  ~OwnedJson() { ReleaseTree(json); }
};

// Builds the value from the parser's events. The parser itself keeps its
// nesting on the heap; this builder refuses to open a container beyond
// kMaxDepth, which ends the parse with failure.
class DomBuilder : public nlohmann::json_sax<Json> {
 public:
  explicit DomBuilder(Json* root) : root_(root) {}

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool number_float(number_float_t value, const string_t&) override { return Add(value); }
  bool string(string_t& value) override { return Add(std::move(value)); }
  bool binary(binary_t&) override { return false; }  // JSON text has no binary values
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception&) override {
    return false;
  }

 private:
  // Places a value in the innermost open container (or as the root) and
  // returns where it now lives. A repeated member name keeps the last value.
  Json* Place(Json&& value) {
    if (open_.empty()) {
      *root_ = std::move(value);
      return root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      auto& elements = parent.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    Json& slot = parent.get_ref<Json::object_t&>()[key_];
    ReleaseTree(slot);  // a repeated name: its earlier value may be large
    slot = std::move(value);
    return &slot;
  }
  bool Add(Json&& value) {
    Place(std::move(value));
    return true;
  }
  // The open containers are never moved while open: an array only grows at
  // its end after its last element has been closed, and object members keep
  // their place.
  bool Open(Json&& container) {
    if (open_.size() >= kMaxDepth) return false;
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json* root_;
  std::vector<Json*> open_;
  std::string key_;
};

// Where a path leads. `broken` is set when the path passes through a missing
// or null value or cannot be read; otherwise `value` is the value found, or
// null when only the last step names nothing.
struct Resolved {
  const Json* value = nullptr;
  bool broken = false;
};

}  // namespace

// `json` is null when the document holds no value.
struct JsonDocument::Value : OwnedJson {};

namespace {

const Json* Child(const Json& parent, const JsonPathStep& step) {
  if (parent.is_array()) {
    if (!step.is_index) return nullptr;
    const auto& elements = parent.get_ref<const Json::array_t&>();
    return step.index < elements.size() ? &elements[step.index] : nullptr;
  }
  if (parent.is_object()) {
    const auto& members = parent.get_ref<const Json::object_t&>();
    // An index on an object names the member spelled by its digits.
    auto it = step.is_index ? members.find(std::to_string(step.index))
                            : members.find(std::string(step.member));
    return it == members.end() ? nullptr : &it->second;
  }
  return nullptr;  // a string, number or boolean has no members of its own
}

Resolved Resolve(const Json& root, std::string_view path) {
  // Member names are held in UTF-8, as parsed.
  const std::string utf8_path = GbkToUtf8(path);
  auto steps = ReadJsonPath(utf8_path);
  if (!steps) return {nullptr, true};
  const Json* current = &root;
  for (const JsonPathStep& step : *steps) {
    if (current == nullptr || current->is_null()) return {nullptr, true};
    current = Child(*current, step);
  }
  return {current, false};
}

// A document string back in GBK; a Text ends at its first zero byte.
Text ToText(const std::string& utf8) {
  Text gbk = Utf8ToGbk(utf8);
  gbk.resize(std::min(gbk.size(), gbk.find('\0')));
  return gbk;
}

const Json& NullJson() {
  static const Json null_value;
  return null_value;
}

}  // namespace

JsonDocument::JsonDocument() : variable_name_("da") { Init(); }

JsonDocument::~JsonDocument() = default;

void JsonDocument::Init() {
  try {
    value_ = std::make_unique<Value>();
    value_->json = Json::object();
  } catch (const std::bad_alloc&) {
    value_.reset();
  }
}

bool JsonDocument::Parse(std::string_view json) {
  if (!value_) return false;
  ReleaseTree(value_->json);  // every Parse starts afresh, whatever it finds
  try {
    const std::string utf8 = GbkToUtf8(json);
    OwnedJson parsed;
    DomBuilder builder(&parsed.json);
    if (!Json::sax_parse(utf8, &builder)) return false;
    value_->json.swap(parsed.json);
  } catch (const std::bad_alloc&) {
    throw;                           // the caller names it; what was built is gone by now
  } catch (const std::exception&) {  // the library's own
    return false;
  }
  return !value_->json.is_null();
}

int JsonDocument::MemberCount(std::string_view path) const {
  try {
    Resolved at = Resolve(value_ ? value_->json : NullJson(), path);
    if (at.broken || at.value == nullptr) return 0;
    if (!at.value->is_object() && !at.value->is_array()) return 0;
    std::size_t size = at.value->size();
    return size > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(size);
  } catch (const std::exception&) {  // out of memory, or the library's own
    return 0;
  }
}

Text JsonDocument::GetText(std::string_view path, bool as_json) const {
  try {
    Resolved at = Resolve(value_ ? value_->json : NullJson(), path);
    if (at.broken || at.value == nullptr) return {};
    const Json& value = *at.value;
    if (!as_json) {
      switch (value.type()) {
        case Json::value_t::null:
          return {};
        case Json::value_t::string:
          return ToText(value.get_ref<const std::string&>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
          return NumberToText(value.get<double>());
        case Json::value_t::boolean:
          return value.get<bool>() ? "true" : "false";
        default:
          break;  // objects and arrays are written as JSON text
      }
    }
    return ToText(value.dump(-1, ' ', false, Json::error_handler_t::replace));
  } catch (const std::exception&) {  // out of memory, or the library's own
    return {};
  }
}

double JsonDocument::GetNumber(std::string_view path) const {
  try {
    Resolved at = Resolve(value_ ? value_->json : NullJson(), path);
    if (at.broken || at.value == nullptr || !at.value->is_number()) return 0;
    return at.value->get<double>();
  } catch (const std::exception&) {  // out of memory, or the library's own
    return 0;
  }
}

JsonValueType JsonDocument::TypeOf(std::string_view path) const {
  try {
    Resolved at = Resolve(value_ ? value_->json : NullJson(), path);
    if (at.broken) return JsonValueType::kOther;
    if (at.value == nullptr) return JsonValueType::kNull;
    switch (at.value->type()) {
      case Json::value_t::null:
        return JsonValueType::kNull;
      case Json::value_t::boolean:
        return JsonValueType::kBoolean;
      case Json::value_t::number_integer:
      case Json::value_t::number_unsigned:
      case Json::value_t::number_float:
        return JsonValueType::kNumber;
      case Json::value_t::object:
        return JsonValueType::kObject;
      case Json::value_t::array:
        return JsonValueType::kArray;
      case Json::value_t::string:
        return JsonValueType::kString;
      default:
        return JsonValueType::kOther;
    }
  } catch (const std::exception&) {  // out of memory, or the library's own
    return JsonValueType::kOther;
  }
}

void JsonDocument::Destroy() { value_.reset(); }

}  // namespace articlecheck
