/*
 * Declares a container of named, typed values that is also the unit of delivery between loopers. A
 * sender fills it through the Add methods and a receiver reads it through Find, Has or the Get
 * calls with a fallback, so both sides must agree on a field's name and type. The values sit
 * behind fFields, whose layout this header does not reveal. The target fields are separate from
 * them: BMessenger writes those into the copy it queues, not into the sender's message.
 */
#pragma once

#include "platform/app/AppDefs.h"
#include "platform/graphics/Rect.h"

#include <memory>

struct entry_ref;

// A message: a `what` code and named fields, each an array of one type.
class BMessage {
public:
  BMessage();
  // Explicit, so that a plain number is not silently turned into a message where one is expected.
  explicit BMessage(uint32 what);
  // Has to be written out, because the unique_ptr member rules out an implicit copy.
  // BMessenger::SendMessage queues such a copy, which leaves the sender's message in the sender's
  // hands.
  BMessage(const BMessage& other);
  BMessage& operator=(const BMessage& other);
  // Must be defined where Fields is a complete type, since destroying the unique_ptr needs it.
  virtual ~BMessage();

  uint32 what;

  status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
  status_t GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                   int32* countFound = nullptr) const;
  int32 CountNames(type_code type) const;
  bool IsEmpty() const;
  void MakeEmpty();
  bool HasData(const char* name, type_code type, int32 index = 0) const;
  status_t RemoveName(const char* name);
  status_t RemoveData(const char* name, int32 index = 0);

  bool WasDropped() const;
  BPoint DropPoint(BPoint* offset = nullptr) const;

  status_t AddInt32(const char* name, int32 value);
  // The type is part of the contract with the reader: the node monitor adds "node" with this call
  // but "device" with AddInt32, so a receiver needs FindInt64 for the one and FindInt32 for the
  // other.
  status_t AddInt64(const char* name, int64 value);
  status_t AddBool(const char* name, bool value);
  status_t AddFloat(const char* name, float value);
  status_t AddDouble(const char* name, double value);
  status_t AddPointer(const char* name, const void* pointer);
  status_t AddString(const char* name, const char* string);
  status_t AddRef(const char* name, const entry_ref* ref);
  status_t AddPoint(const char* name, BPoint point);
  status_t AddRect(const char* name, BRect rect);

  // The value comes back through the pointer and the outcome through the status, so a missing
  // field can be told from a stored zero.
  status_t FindInt32(const char* name, int32* value) const;
  status_t FindInt32(const char* name, int32 index, int32* value) const;
  status_t FindInt64(const char* name, int64* value) const;
  status_t FindInt64(const char* name, int32 index, int64* value) const;
  status_t FindBool(const char* name, bool* value) const;
  status_t FindBool(const char* name, int32 index, bool* value) const;
  status_t FindFloat(const char* name, float* value) const;
  status_t FindFloat(const char* name, int32 index, float* value) const;
  status_t FindDouble(const char* name, double* value) const;
  status_t FindDouble(const char* name, int32 index, double* value) const;
  // Constness is lost on the way: AddPointer accepts a const pointer, while this hands back a
  // plain one.
  status_t FindPointer(const char* name, void** pointer) const;
  status_t FindPointer(const char* name, int32 index, void** pointer) const;
  // The string stays owned by the message.
  status_t FindString(const char* name, const char** string) const;
  status_t FindString(const char* name, int32 index, const char** string) const;
  status_t FindRef(const char* name, entry_ref* ref) const;
  status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
  status_t FindPoint(const char* name, BPoint* point) const;
  status_t FindPoint(const char* name, int32 index, BPoint* point) const;
  status_t FindRect(const char* name, BRect* rect) const;
  status_t FindRect(const char* name, int32 index, BRect* rect) const;

  status_t ReplaceInt32(const char* name, int32 value);
  // The one Replace call that takes an index.
  status_t ReplaceInt32(const char* name, int32 index, int32 value);
  status_t ReplaceInt64(const char* name, int64 value);
  status_t ReplaceBool(const char* name, bool value);
  status_t ReplaceFloat(const char* name, float value);
  status_t ReplaceDouble(const char* name, double value);
  status_t ReplacePointer(const char* name, const void* pointer);
  status_t ReplaceString(const char* name, const char* string);
  status_t ReplaceRef(const char* name, const entry_ref* ref);
  status_t ReplacePoint(const char* name, BPoint point);
  status_t ReplaceRect(const char* name, BRect rect);

  // This and the wrappers below fix the type code and pass the index on: HasInt32("x", 1) becomes
  // HasData("x", B_INT32_TYPE, 1).
  bool HasInt32(const char* name, int32 index = 0) const
  {
    return HasData(name, B_INT32_TYPE, index);
  }
  bool HasInt64(const char* name, int32 index = 0) const
  {
    return HasData(name, B_INT64_TYPE, index);
  }
  bool HasBool(const char* name, int32 index = 0) const
  {
    return HasData(name, B_BOOL_TYPE, index);
  }
  bool HasFloat(const char* name, int32 index = 0) const
  {
    return HasData(name, B_FLOAT_TYPE, index);
  }
  bool HasPointer(const char* name, int32 index = 0) const
  {
    return HasData(name, B_POINTER_TYPE, index);
  }
  bool HasString(const char* name, int32 index = 0) const
  {
    return HasData(name, B_STRING_TYPE, index);
  }
  bool HasRef(const char* name, int32 index = 0) const { return HasData(name, B_REF_TYPE, index); }
  bool HasPoint(const char* name, int32 index = 0) const
  {
    return HasData(name, B_POINT_TYPE, index);
  }
  bool HasRect(const char* name, int32 index = 0) const
  {
    return HasData(name, B_RECT_TYPE, index);
  }

  // Convenience reads with a fallback, as in later BeOS releases.
  int32 GetInt32(const char* name, int32 defaultValue) const;
  // The result alone cannot tell a missing field from a stored value equal to the fallback; use
  // FindBool where that matters.
  bool GetBool(const char* name, bool defaultValue) const;

  void PrintToStream() const;

  // Set by the display for dropped messages.
  void SetDropPoint(BPoint where);

private:
  friend class BLooper;
  // Needs access to set fTarget and fPreferred on the copy it is about to queue.
  friend class BMessenger;

  struct Fields;
  std::unique_ptr<Fields> fFields;
  bool fDropped = false;
  BPoint fDropPoint;
  // Delivery: the handler token, or the looper's preferred handler.
  int32 fTarget = -1;
  // When BMessenger sets this, fTarget is -1, because a messenger for the preferred handler holds
  // no handler token.
  bool fPreferred = false;
};
