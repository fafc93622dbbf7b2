// JsonDocument: holds one parsed JSON value and reads members by path.
//
// Paths use script notation relative to the document: member names joined by
// ".", array elements by a 0-based index in brackets, as in
// "data.list[10].titleurl"; a path may begin with an index ("[0]"), and every
// operation reads such a path alike. An empty path is the document itself.
// A path only reads members and elements: "a.length" is a member named
// "length", and an index on an object names the member spelled by its digits.
// A malformed path (see data/json_path.h) reads like a path through a missing
// value.
//
// Input is strict JSON (RFC 8259) nested at most 1000 levels deep; a repeated
// member name keeps its last value.
//
// Texts crossing in and out are GBK. Nothing here throws but Parse, and that
// only std::bad_alloc: input that is not JSON, truncated, empty or nested too
// deeply simply leaves the document without a value, and every read then
// gives the empty value of its kind. Releasing a value (Parse, Init, Destroy,
// the destructor) never allocates, however large the value. A document
// belongs to the thread that uses it.
#ifndef ARTICLECHECK_DATA_JSON_DOCUMENT_H_
#define ARTICLECHECK_DATA_JSON_DOCUMENT_H_

#include <memory>
#include <string_view>

#include "data/text.h"

namespace articlecheck {

// Type code answered by JsonDocument::TypeOf. 3 is not used.
enum class JsonValueType : int {
  kNull = 0,  // null, or a member that does not exist on an existing object
  kBoolean = 1,
  kNumber = 2,
  kObject = 4,
  kArray = 5,
  kString = 6,
  kOther = -1,  // anything else, including a path through a missing value
};

class JsonDocument {
 public:
  // Named "da" and initialised: the value is an empty object.
  JsonDocument();
  ~JsonDocument();
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Back to the constructed state: an empty object.
  void Init();
  // Replaces the value with the parsed GBK text; true when the document now
  // holds a value other than null. Whatever the document held before is gone
  // either way: empty, "null", truncated, invalid or too deeply nested text
  // leaves it without a value. False after Destroy until the next Init.
  // Throws std::bad_alloc when memory runs out while the value is built; the
  // document is then without a value, and what was built is given back.
  bool Parse(std::string_view json);
  // Own members of an object or elements of an array at the path; 0 for a
  // missing value, a string, number or boolean, or a document without a value.
  int MemberCount(std::string_view path) const;
  // The string at the path in GBK ("?" for what GBK lacks, cut at a zero
  // character); a number by NumberToText(double) (10 -> "10", 2.5 -> "2.5");
  // a boolean as "true" or "false"; an object or array as compact JSON text;
  // "" for null, a missing member or a path through a missing value. With
  // as_json every value is written as JSON text (null as "null") and a
  // missing one as "".
  Text GetText(std::string_view path, bool as_json = false) const;
  // The number at the path; 0 when it is not a number.
  double GetNumber(std::string_view path) const;
  JsonValueType TypeOf(std::string_view path) const;
  // Releases the value; the document reads as empty until the next Init.
  void Destroy();

  const Text& VariableName() const { return variable_name_; }

 private:
  struct Value;
  Text variable_name_;
  std::unique_ptr<Value> value_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_JSON_DOCUMENT_H_
