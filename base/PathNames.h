// Splitting a path into the file's name and its directory. Both store a new
// malloc'ed string in *result; the caller frees it.
#pragma once

// The part after the last '/', or the whole path without one:
// "dir/sub/pic.gif" gives "pic.gif", "dir/" gives "".
void BaseName(const char* path, char** result);
// The path up to and including its last '/', so that a file name can be
// appended directly; "./" for a null path or one without '/'.
void DirName(const char* path, char** result);
