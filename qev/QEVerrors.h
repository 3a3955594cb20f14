#pragma once

// Every error code of the parsing framework. SetInput and Parse return 0 on
// success and one of these otherwise; readers add their own codes from
// QEV_ERR_READER_FIRST on.
enum {
  QEV_OK = 0,
  // An unexpected failure inside the framework or a reader (not a QEV exception).
  QEV_ERR_INTERNAL = 1,
  // The input cannot be opened or a file it names cannot be resolved.
  QEV_ERR_FILE = 2,
  // Memory ran out while reading.
  QEV_ERR_NO_MEMORY = 3,
  // Parse without an input accepted by SetInput.
  QEV_ERR_NO_INPUT = 4,
  // A reader's verdict that the input is not of its format.
  QEV_ERR_WRONG_FORMAT = 5,
  // The parse was stopped by Abort.
  QEV_ERR_ABORTED = 6,
  // A token other than the one the grammar requires.
  QEV_ERR_MISMATCH_TOKEN = 10,
  // A number or word literal of another type than the one required.
  QEV_ERR_MISMATCH_LITERAL = 11,
  // A length (chunk, field, count, a lexeme too long for a fixed buffer)
  // other than the one required.
  QEV_ERR_MISMATCH_LENGTH = 12,
  // A character no token can start with.
  QEV_ERR_ILLEGAL_CHARACTER = 13,
  // A read past the end of the input.
  QEV_ERR_END_OF_INPUT = 14,
  // A value outside what a read operation accepts (a negative skip count...).
  QEV_ERR_BAD_VALUE = 16,
  // First code free for readers' own exceptions (the trueSpace reader uses 25).
  QEV_ERR_READER_FIRST = 20,
};

// Framework token numbers.
enum {
  QEV_TOKEN_NUMBER = 257,
  QEV_TOKEN_WORD = 258,
  QEV_TOKEN_END = 259,
  QEV_TOKEN_FIRST_KEYWORD = 260,
};

// Literal types of the current token. Literal types double as tokens for
// QEVtextParser::Peek.
enum {
  QEV_LITERAL_NONE = 0,
  QEV_LITERAL_INTEGER = 4098,
  QEV_LITERAL_FLOAT = 4099,
  QEV_LITERAL_WORD = 4100,
};

// Character classes of the text lexer.
enum {
  QEV_CLASS_BLANK = 0,
  QEV_CLASS_LETTER = 1,
  QEV_CLASS_DIGIT = 2,
  QEV_CLASS_OTHER = 3,
};
