// The data units that name a file: a document (kind 1, 56 bytes) or a file
// of pages (kind 2, 68 bytes, with a background colour).
#pragma once
#include "base/MessageRecord.h"

// The base name of file (empty when null) goes into the 32-byte name field,
// cut to 31 characters and its NUL.
MessageRecord* EncodeFileRecord(int kind, int number, const char* file, int background,
                                int* length);
