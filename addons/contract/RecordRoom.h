#pragma once

#include "qev/QEVexception.h"
#include "qev/QEVlexer.h"

#include <cstdint>
#include <string>

// Counts read from a file size the lists read after them, so a count may
// promise no more records than the bytes still unread can hold: a larger
// one marks a file cut short or lying, and nothing is sized from it.
struct RecordRoom {
  int64 left;  // bytes not yet read (negative once a reader is past its end)
  int64 most;  // records of the given size that fit in them

  // Records of no bytes take no room.
  RecordRoom(int64 bytesLeft, int64 recordBytes)
      : left(bytesLeft), most(recordBytes > 0 ? bytesLeft / recordBytes : INT64_MAX)
  {
  }
  // What is left of a text reader's input.
  RecordRoom(const QEVlexer& lexer, int64 recordBytes)
      : RecordRoom(int64(lexer.GetInputSize()) - lexer.GetPosition(), recordBytes)
  {
  }

  bool Holds(int64 count) const { return count >= 0 && count <= most; }

  // For a chunk's message: "expected at most 2 faces in its last 12 bytes,
  // found a count of 9".
  std::string Refusal(const char* what, int64 count) const
  {
    return "expected at most " + std::to_string(most) + " " + what + " in its last "
           + std::to_string(left) + " bytes, found a count of " + std::to_string(count);
  }
};

// A text reader's count: fails with "<what>: expected 0 to <most> (what the
// <left> bytes left can hold), found <count>" unless the rest of the input
// holds that many records.
inline void RequireRoom(const QEVlexer& lexer, const char* what, int64 count, int64 recordBytes)
{
  RecordRoom room(lexer, recordBytes);
  if (room.Holds(count))
    return;
  std::string text = std::string(what) + ": expected 0 to " + std::to_string(room.most)
                     + " (what the " + std::to_string(room.left) + " bytes left can hold), found "
                     + std::to_string(count);
  throw QEVparserException(QEV_ERR_BAD_VALUE, text.c_str());
}
