/*
 * Exercises BMessage as a container of named, typed fields: values go in through the Add calls and
 * come back through the Find calls, and a failed lookup is told apart by its status code. The
 * tests build their own messages and share no state. They cover copying, the error codes, and then
 * the queries about fields together with replacing and removing values.
 */
#include "platform/app/Message.h"
#include "platform/storage/Entry.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Message, TypedFieldsRoundTrip)
{
  BMessage message(0x2773706d);
  int marker = 0;
  entry_ref ref(3, 42, "model.nff");
  ASSERT_EQ(message.AddInt32("mode", 0x1600), B_OK);
  // The value needs more than 32 bits, so a field cut down to an int32 would come back as 0.
  ASSERT_EQ(message.AddInt64("directory", 1LL << 40), B_OK);
  ASSERT_EQ(message.AddBool("merge_model", true), B_OK);
  ASSERT_EQ(message.AddFloat("f", 1.5f), B_OK);
  ASSERT_EQ(message.AddPointer("loader_item", &marker), B_OK);
  ASSERT_EQ(message.AddString("name", "add-on"), B_OK);
  ASSERT_EQ(message.AddRef("refs", &ref), B_OK);
  ASSERT_EQ(message.AddPoint("where", BPoint(3, 4)), B_OK);
  ASSERT_EQ(message.AddRect("frame", BRect(0, 0, 19, 15)), B_OK);

  // The copy is taken before the original is emptied, so the finds below succeed only if the copy
  // does not depend on the original's fields.
  BMessage copy(message);
  message.MakeEmpty();
  EXPECT_EQ(copy.what, 0x2773706du);
  int32 i32;
  int64 i64;
  bool b;
  float f;
  void* p;
  const char* s;
  entry_ref r;
  BPoint pt;
  BRect rect;
  EXPECT_EQ(copy.FindInt32("mode", &i32), B_OK);
  EXPECT_EQ(i32, 0x1600);
  EXPECT_EQ(copy.FindInt64("directory", &i64), B_OK);
  EXPECT_EQ(i64, 1LL << 40);
  EXPECT_EQ(copy.FindBool("merge_model", &b), B_OK);
  EXPECT_TRUE(b);
  EXPECT_EQ(copy.FindFloat("f", &f), B_OK);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(copy.FindPointer("loader_item", &p), B_OK);
  EXPECT_EQ(p, &marker);
  EXPECT_EQ(copy.FindString("name", &s), B_OK);
  EXPECT_STREQ(s, "add-on");
  EXPECT_EQ(copy.FindRef("refs", &r), B_OK);
  EXPECT_EQ(r, ref);
  EXPECT_EQ(copy.FindPoint("where", &pt), B_OK);
  EXPECT_EQ(pt, BPoint(3, 4));
  EXPECT_EQ(copy.FindRect("frame", &rect), B_OK);
  EXPECT_EQ(rect, BRect(0, 0, 19, 15));
  EXPECT_TRUE(message.IsEmpty());
}

TEST(Message, ErrorsNameTheFault)
{
  BMessage message;
  message.AddInt32("mode", 1);
  // A second add under the same name appends: index 0 holds 1 and index 1 holds 2, so index 2 is
  // the first one out of range.
  message.AddInt32("mode", 2);
  int32 value = -1;
  bool flag;
  EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
  EXPECT_EQ(message.FindBool("mode", &flag), B_BAD_TYPE);
  EXPECT_EQ(message.FindInt32("mode", 2, &value), B_BAD_INDEX);
  EXPECT_EQ(message.AddBool("mode", true), B_BAD_TYPE);
  EXPECT_EQ(message.FindInt32("mode", 1, &value), B_OK);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(message.AddString("s", nullptr), B_BAD_VALUE);
  EXPECT_EQ(message.FindInt32(nullptr, &value), B_NAME_NOT_FOUND);
}

TEST(Message, InfoCountsAndReplace)
{
  BMessage message;
  entry_ref a(1, 2, "a");
  entry_ref b(1, 2, "b");
  message.AddRef("refs", &a);
  message.AddRef("refs", &b);
  message.AddInt32("mode", 0x1000);
  message.AddInt32("other", 7);

  type_code type;
  int32 count;
  EXPECT_EQ(message.GetInfo("refs", &type, &count), B_OK);
  EXPECT_EQ(type, B_REF_TYPE);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(message.GetInfo("none", &type, &count), B_NAME_NOT_FOUND);
  // The count was 2 after the call before, so 0 here shows that a failed GetInfo still writes it.
  EXPECT_EQ(count, 0);
  // Names are counted, not values: "mode" and "other" make 2, and "refs" adds one more although it
  // holds two refs.
  EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
  EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
  char* name;
  EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
  EXPECT_STREQ(name, "other");
  EXPECT_TRUE(message.HasRef("refs", 1));
  EXPECT_FALSE(message.HasRef("refs", 2));

  EXPECT_EQ(message.ReplaceInt32("mode", 0x1700), B_OK);
  EXPECT_EQ(message.GetInt32("mode", 0), 0x1700);
  EXPECT_EQ(message.ReplaceInt32("absent", 1), B_NAME_NOT_FOUND);
  // Removing index 0 moves the later ref down, so "b" is what a find without an index now returns.
  EXPECT_EQ(message.RemoveData("refs", 0), B_OK);
  entry_ref first;
  EXPECT_EQ(message.FindRef("refs", &first), B_OK);
  EXPECT_STREQ(first.name, "b");
}
