/*
 * Defines the type codes, system message codes and two error codes of the application kit. The
 * first two groups are 32-bit numbers packed from four characters at compile time, so they can
 * serve as case labels, as in a switch on a message's what.
 */
#pragma once

#include "platform/support/SupportDefs.h"

// Four-character codes without multi-character literals (they warn).
constexpr uint32 be_four_cc(const char (&code)[5])
{
  // The first character goes into the highest byte: "BOOL" becomes 0x424F4F4C. Each char passes
  // through uint8 first, since a negative char would otherwise spread ones over the bytes above
  // it. The array of five takes four characters and the terminator, so a literal of another length
  // does not compile.
  return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16)
         | (uint32(uint8(code[2])) << 8) | uint32(uint8(code[3]));
}

typedef uint32 type_code;

enum : type_code {
  B_ANY_TYPE = be_four_cc("ANYT"),
  B_BOOL_TYPE = be_four_cc("BOOL"),
  B_DOUBLE_TYPE = be_four_cc("DBLE"),
  B_FLOAT_TYPE = be_four_cc("FLOT"),
  B_INT32_TYPE = be_four_cc("LONG"),
  B_INT64_TYPE = be_four_cc("LLNG"),
  B_POINTER_TYPE = be_four_cc("PNTR"),
  B_POINT_TYPE = be_four_cc("BPNT"),
  B_RECT_TYPE = be_four_cc("RECT"),
  B_REF_TYPE = be_four_cc("RREF"),
  B_STRING_TYPE = be_four_cc("CSTR"),
};

// System message codes.
enum : uint32 {
  B_ARGV_RECEIVED = be_four_cc("_ARG"),
  B_READY_TO_RUN = be_four_cc("_RTR"),
  B_QUIT_REQUESTED = be_four_cc("_QRQ"),
  B_REFS_RECEIVED = be_four_cc("RRCV"),
  B_SIMPLE_DATA = be_four_cc("DATA"),
  B_KEY_DOWN = be_four_cc("_KYD"),
  B_KEY_UP = be_four_cc("_KYU"),
  B_MOUSE_DOWN = be_four_cc("_MDN"),
  B_MOUSE_UP = be_four_cc("_MUP"),
  B_MOUSE_MOVED = be_four_cc("_MMV"),
  B_MOUSE_WHEEL_CHANGED = be_four_cc("_MWC"),
  B_WINDOW_ACTIVATED = be_four_cc("_ACT"),
  B_WINDOW_RESIZED = be_four_cc("_WRS"),
  B_WINDOW_MOVED = be_four_cc("_WMV"),
  B_VIEW_RESIZED = be_four_cc("_VRS"),
  B_VIEW_MOVED = be_four_cc("_VMV"),
  B_NODE_MONITOR = be_four_cc("NDMN"),
  B_MESSAGE_NOT_UNDERSTOOD = be_four_cc("_NUN"),
};

// Errors of the application kit.
const status_t B_BAD_HANDLER = -40;
const status_t B_BAD_PORT_ID = -41;
