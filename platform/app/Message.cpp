/*
 * Stores a message as a list of named fields, each with one type code and one or more values of
 * that type. The public Add, Find and Replace methods are thin typed wrappers around the templates
 * in BMessage::Fields, which derive the type code and the variant alternative from the C++ type.
 * Fields are found by a linear scan and keep the order in which their names were first added. No
 * field stays without values, since removing the last value removes the field.
 */
#include "platform/app/Message.h"

#include "platform/storage/Entry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace {

// A storable type needs both an alternative here and a type_of specialisation below. Strings and
// refs are held by value, so copying a message copies them too.
typedef std::variant<int32, int64, bool, float, double, const void*, std::string, entry_ref, BPoint,
                     BRect>
    Value;

// All values hold the alternative that matches type. Get() depends on this: after comparing the
// type code it calls std::get, which would throw on any other alternative.
struct Field {
  std::string name;
  type_code type;
  std::vector<Value> values;
};

// The general form has no body, so storing a type without a specialisation fails the build.
template <typename T>
constexpr type_code type_of();
// clang-format off
template <> constexpr type_code type_of<int32>() { return B_INT32_TYPE; }
template <> constexpr type_code type_of<int64>() { return B_INT64_TYPE; }
template <> constexpr type_code type_of<bool>() { return B_BOOL_TYPE; }
template <> constexpr type_code type_of<float>() { return B_FLOAT_TYPE; }
template <> constexpr type_code type_of<double>() { return B_DOUBLE_TYPE; }
template <> constexpr type_code type_of<const void*>() { return B_POINTER_TYPE; }
template <> constexpr type_code type_of<std::string>() { return B_STRING_TYPE; }
template <> constexpr type_code type_of<entry_ref>() { return B_REF_TYPE; }
template <> constexpr type_code type_of<BPoint>() { return B_POINT_TYPE; }
template <> constexpr type_code type_of<BRect>() { return B_RECT_TYPE; }
// clang-format on

}  // namespace

struct BMessage::Fields {
  // A vector, so a Field pointer from Find() goes stale once a field is added or removed.
  std::vector<Field> list;

  // No field has a null name.
  Field* Find(const char* name)
  {
    // Comparing a std::string with a null pointer is undefined, hence the early return.
    if (name == nullptr)
      return nullptr;
    for (Field& f : list) {
      if (f.name == name)
        return &f;
    }
    return nullptr;
  }

  // Appends to the field of that name or creates it. Adding int32 4 and then 9 under one name
  // gives a single field with 4 at index 0 and 9 at index 1; adding a float under that name then
  // returns B_BAD_TYPE and changes nothing.
  template <typename T>
  status_t Add(const char* name, T value)
  {
    if (name == nullptr)
      return B_BAD_VALUE;
    Field* field = Find(name);
    if (field == nullptr) {
      list.push_back(Field{name, type_of<T>(), {}});
      field = &list.back();
    } else if (field->type != type_of<T>()) {
      return B_BAD_TYPE;
    }
    field->values.emplace_back(std::move(value));
    return B_OK;
  }

  // Points value at the stored object without copying it, so the pointer is good only until the
  // field or the list changes. Name, type and index are checked in that order, and the first
  // failure decides the error.
  template <typename T>
  status_t Get(const char* name, int32 index, const T** value)
  {
    Field* field = Find(name);
    if (field == nullptr)
      return B_NAME_NOT_FOUND;
    if (field->type != type_of<T>())
      return B_BAD_TYPE;
    if (index < 0 || index >= int32(field->values.size()))
      return B_BAD_INDEX;
    *value = &std::get<T>(field->values[index]);
    return B_OK;
  }

  template <typename T, typename Out>
  status_t FindCopy(const char* name, int32 index, Out* out)
  {
    if (out == nullptr)
      return B_BAD_VALUE;
    const T* value;
    // The caller's variable is written only on success, so a default put there beforehand survives
    // a missing field.
    status_t status = Get<T>(name, index, &value);
    if (status == B_OK)
      *out = Out(*value);
    return status;
  }

  template <typename T>
  status_t Replace(const char* name, int32 index, T value)
  {
    const T* current;
    // Get() serves only as the check here. An index past the end is an error and adds nothing, and
    // the Find() below cannot return null once Get() has succeeded.
    status_t status = Get<T>(name, index, &current);
    if (status == B_OK)
      Find(name)->values[index] = std::move(value);
    return status;
  }
};

BMessage::BMessage() : BMessage(0) {}

BMessage::BMessage(uint32 code) : what(code), fFields(new Fields) {}

// Copies the fields and the drop state but not the delivery target, which BLooper::PostMessage()
// sets on its copy afterwards.
BMessage::BMessage(const BMessage& other)
    : what(other.what),
      fFields(new Fields(*other.fFields)),
      fDropped(other.fDropped),
      fDropPoint(other.fDropPoint)
{
}

BMessage& BMessage::operator=(const BMessage& other)
{
  if (this != &other) {
    what = other.what;
    *fFields = *other.fFields;
    fDropped = other.fDropped;
    fDropPoint = other.fDropPoint;
  }
  return *this;
}

// Defined here because Fields is a complete type only after its definition above.
BMessage::~BMessage() = default;

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
  Field* field = fFields->Find(name);
  // A missing name sets the count to 0 but leaves typeFound untouched.
  if (field == nullptr) {
    if (countFound != nullptr)
      *countFound = 0;
    return B_NAME_NOT_FOUND;
  }
  if (typeFound != nullptr)
    *typeFound = field->type;
  if (countFound != nullptr)
    *countFound = int32(field->values.size());
  return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                           int32* countFound) const
{
  if (index < 0)
    return B_BAD_INDEX;
  for (Field& field : fFields->list) {
    if (type != B_ANY_TYPE && field.type != type)
      continue;
    // The index counts matching fields only. With fields a (int32), b (string) and c (int32),
    // asking for int32 at index 1 skips a, passes over b and returns c.
    if (index-- > 0)
      continue;
    // Points into the message's own name string: the caller must not free it, and it goes stale
    // when the field is removed.
    if (nameFound != nullptr)
      *nameFound = field.name.data();
    if (typeFound != nullptr)
      *typeFound = field.type;
    if (countFound != nullptr)
      *countFound = int32(field.values.size());
    return B_OK;
  }
  // Tells an index that is too large from a type that no field has. For B_ANY_TYPE the answer is
  // B_BAD_INDEX even when the message is empty.
  return type == B_ANY_TYPE || CountNames(type) > 0 ? B_BAD_INDEX : B_BAD_TYPE;
}

int32 BMessage::CountNames(type_code type) const
{
  int32 count = 0;
  for (const Field& field : fFields->list) {
    if (type == B_ANY_TYPE || field.type == type)
      count++;
  }
  return count;
}

bool BMessage::IsEmpty() const
{
  return fFields->list.empty();
}

void BMessage::MakeEmpty()
{
  // Only the fields go; the what code and the drop point stay.
  fFields->list.clear();
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
  Field* field = fFields->Find(name);
  return field != nullptr && (type == B_ANY_TYPE || field->type == type) && index >= 0
         && index < int32(field->values.size());
}

status_t BMessage::RemoveName(const char* name)
{
  Field* field = fFields->Find(name);
  if (field == nullptr)
    return B_NAME_NOT_FOUND;
  // The pointer lies inside the vector's storage, so its distance from data() is the field's
  // index: 2 for the third field.
  fFields->list.erase(fFields->list.begin() + (field - fFields->list.data()));
  return B_OK;
}

status_t BMessage::RemoveData(const char* name, int32 index)
{
  Field* field = fFields->Find(name);
  if (field == nullptr)
    return B_NAME_NOT_FOUND;
  if (index < 0 || index >= int32(field->values.size()))
    return B_BAD_INDEX;
  // Later values move down: removing index 0 from 4 and 9 leaves 9 at index 0. To remove several
  // in a loop, go from the highest index down.
  field->values.erase(field->values.begin() + index);
  // With the field gone, the name can be added again with a different type.
  if (field->values.empty())
    return RemoveName(name);
  return B_OK;
}

bool BMessage::WasDropped() const
{
  return fDropped;
}

// Returns the stored point whether or not the message was dropped, so check WasDropped() first.
// The offset is reported as the origin.
BPoint BMessage::DropPoint(BPoint* offset) const
{
  if (offset != nullptr)
    *offset = B_ORIGIN;
  return fDropPoint;
}

void BMessage::SetDropPoint(BPoint where)
{
  fDropped = true;
  fDropPoint = where;
}

// The parameter's type selects the template instance in this group, and with it the type code of
// the field.
status_t BMessage::AddInt32(const char* n, int32 v)
{
  return fFields->Add(n, v);
}
status_t BMessage::AddInt64(const char* n, int64 v)
{
  return fFields->Add(n, v);
}
status_t BMessage::AddBool(const char* n, bool v)
{
  return fFields->Add(n, v);
}
status_t BMessage::AddFloat(const char* n, float v)
{
  return fFields->Add(n, v);
}
status_t BMessage::AddDouble(const char* n, double v)
{
  return fFields->Add(n, v);
}
// Only the address is stored. Copies of the message share the same target, which must stay alive
// until the last reader is done.
status_t BMessage::AddPointer(const char* n, const void* v)
{
  return fFields->Add(n, v);
}
status_t BMessage::AddPoint(const char* n, BPoint v)
{
  return fFields->Add(n, v);
}
status_t BMessage::AddRect(const char* n, BRect v)
{
  return fFields->Add(n, v);
}

status_t BMessage::AddString(const char* name, const char* string)
{
  // Checked first because a std::string cannot be built from null.
  if (string == nullptr)
    return B_BAD_VALUE;
  return fFields->Add(name, std::string(string));
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  return fFields->Add(name, *ref);
}

// The forms without an index read the first value, at index 0.
status_t BMessage::FindInt32(const char* n, int32* v) const
{
  return FindInt32(n, 0, v);
}
status_t BMessage::FindInt64(const char* n, int64* v) const
{
  return FindInt64(n, 0, v);
}
status_t BMessage::FindBool(const char* n, bool* v) const
{
  return FindBool(n, 0, v);
}
status_t BMessage::FindFloat(const char* n, float* v) const
{
  return FindFloat(n, 0, v);
}
status_t BMessage::FindDouble(const char* n, double* v) const
{
  return FindDouble(n, 0, v);
}
status_t BMessage::FindPointer(const char* n, void** v) const
{
  return FindPointer(n, 0, v);
}
status_t BMessage::FindString(const char* n, const char** v) const
{
  return FindString(n, 0, v);
}
status_t BMessage::FindRef(const char* n, entry_ref* v) const
{
  return FindRef(n, 0, v);
}
status_t BMessage::FindPoint(const char* n, BPoint* v) const
{
  return FindPoint(n, 0, v);
}
status_t BMessage::FindRect(const char* n, BRect* v) const
{
  return FindRect(n, 0, v);
}

status_t BMessage::FindInt32(const char* n, int32 i, int32* v) const
{
  return fFields->FindCopy<int32>(n, i, v);
}

status_t BMessage::FindInt64(const char* n, int32 i, int64* v) const
{
  return fFields->FindCopy<int64>(n, i, v);
}

status_t BMessage::FindBool(const char* n, int32 i, bool* v) const
{
  return fFields->FindCopy<bool>(n, i, v);
}

status_t BMessage::FindFloat(const char* n, int32 i, float* v) const
{
  return fFields->FindCopy<float>(n, i, v);
}

status_t BMessage::FindDouble(const char* n, int32 i, double* v) const
{
  return fFields->FindCopy<double>(n, i, v);
}

status_t BMessage::FindPointer(const char* n, int32 i, void** v) const
{
  if (v == nullptr)
    return B_BAD_VALUE;
  const void* const* value;
  status_t status = fFields->Get<const void*>(n, i, &value);
  // Stored as const but handed out without it; the caller must know whether the target may be
  // written to.
  if (status == B_OK)
    *v = const_cast<void*>(*value);
  return status;
}

// Hands out the stored characters without copying them. The pointer goes stale when the field
// gains, loses or replaces a value or the message is deleted, which Loop() does after dispatch, so
// copy the text to keep it.
status_t BMessage::FindString(const char* n, int32 i, const char** v) const
{
  if (v == nullptr)
    return B_BAD_VALUE;
  const std::string* value;
  status_t status = fFields->Get<std::string>(n, i, &value);
  if (status == B_OK)
    *v = value->c_str();
  return status;
}

status_t BMessage::FindRef(const char* n, int32 i, entry_ref* v) const
{
  return fFields->FindCopy<entry_ref>(n, i, v);
}

status_t BMessage::FindPoint(const char* n, int32 i, BPoint* v) const
{
  return fFields->FindCopy<BPoint>(n, i, v);
}

status_t BMessage::FindRect(const char* n, int32 i, BRect* v) const
{
  return fFields->FindCopy<BRect>(n, i, v);
}

// The Replace methods without an index change the first value only and leave the others. A missing
// name gives B_NAME_NOT_FOUND; it is not added.
status_t BMessage::ReplaceInt32(const char* n, int32 v)
{
  return fFields->Replace(n, 0, v);
}
status_t BMessage::ReplaceInt32(const char* n, int32 i, int32 v)
{
  return fFields->Replace(n, i, v);
}
status_t BMessage::ReplaceInt64(const char* n, int64 v)
{
  return fFields->Replace(n, 0, v);
}
status_t BMessage::ReplaceBool(const char* n, bool v)
{
  return fFields->Replace(n, 0, v);
}
status_t BMessage::ReplaceFloat(const char* n, float v)
{
  return fFields->Replace(n, 0, v);
}
status_t BMessage::ReplaceDouble(const char* n, double v)
{
  return fFields->Replace(n, 0, v);
}
status_t BMessage::ReplacePoint(const char* n, BPoint v)
{
  return fFields->Replace(n, 0, v);
}
status_t BMessage::ReplaceRect(const char* n, BRect v)
{
  return fFields->Replace(n, 0, v);
}

status_t BMessage::ReplacePointer(const char* n, const void* v)
{
  return fFields->Replace(n, 0, v);
}

status_t BMessage::ReplaceString(const char* n, const char* v)
{
  if (v == nullptr)
    return B_BAD_VALUE;
  return fFields->Replace(n, 0, std::string(v));
}

status_t BMessage::ReplaceRef(const char* n, const entry_ref* v)
{
  if (v == nullptr)
    return B_BAD_VALUE;
  return fFields->Replace(n, 0, *v);
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const
{
  int32 value;
  // Every failure gives the default, so a field of the wrong type looks the same as a missing one.
  return FindInt32(name, &value) == B_OK ? value : defaultValue;
}

bool BMessage::GetBool(const char* name, bool defaultValue) const
{
  bool value;
  return FindBool(name, &value) == B_OK ? value : defaultValue;
}

void BMessage::PrintToStream() const
{
  std::printf("BMessage(0x%08x) {\n", unsigned(what));
  for (const Field& field : fFields->list) {
    // Prints the type code as four characters, highest byte first, so 0x41424344 appears as ABCD.
    // The number after it is how many values the field has; the values themselves are not printed.
    std::printf("  %s: %c%c%c%c x %zu\n", field.name.c_str(), int(field.type >> 24 & 0xff),
                int(field.type >> 16 & 0xff), int(field.type >> 8 & 0xff), int(field.type & 0xff),
                field.values.size());
  }
  std::printf("}\n");
}
