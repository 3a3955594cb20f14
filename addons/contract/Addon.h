#pragma once

#include "platform/support/SupportDefs.h"
#include "qev/QEVparser.h"

#include <new>

// The four symbols every reader add-on publishes, one line each:
//   VELURN_ADDON_NAME("NFF Velurn add-on")
//   VELURN_ADDON_INFO("SPD's Neutral File Format v3.1 add-on v1.0")
//   VELURN_ADDON_VERSION(100)
//   VELURN_ADDON_PARSER(ParserNff)
// Add-ons build with hidden visibility; these are the only exports.

#define VELURN_CONTACT "<velurn-readers@velurn.dev>"

#define VELURN_ADDON_EXPORT extern "C" __attribute__((visibility("default")))

#define VELURN_ADDON_NAME(text) VELURN_ADDON_EXPORT const char handlerName[] = text;

// The description, followed by a blank and the contact address.
#define VELURN_ADDON_INFO(text) \
  VELURN_ADDON_EXPORT const char handlerInfo[] = text " " VELURN_CONTACT;

// 100 x major + 10 x minor + patch.
#define VELURN_ADDON_VERSION(number) VELURN_ADDON_EXPORT const int32 handlerVersion = number;

// No exception crosses into the host: a parser that cannot be made is NULL.
#define VELURN_ADDON_PARSER(ParserClass)                              \
  VELURN_ADDON_EXPORT QEVparser* instantiate_parser(int32 bufferSize) \
  {                                                                   \
    try {                                                             \
      return new ParserClass(bufferSize);                             \
    } catch (...) {                                                   \
      return nullptr;                                                 \
    }                                                                 \
  }

// The host's view of instantiate_parser.
typedef QEVparser* (*velurn_instantiate_parser)(int32 bufferSize);
