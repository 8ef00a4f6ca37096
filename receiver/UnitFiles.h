// Files that data units name: looked up by the name the unit carries,
// relative to the working directory. A sender must not reach outside it,
// nor make the receiver read a device or a pipe that never ends.
#pragma once

// A relative name without ".." components.
bool InsideWorkingDirectory(const char* name);
// Such a name of a regular file that can be read, and that no symbolic
// link leads out of the working directory.
bool ReadableUnitFile(const char* name);
// Such a file that is small enough to be read as a document; says so on
// standard error when it is not.
bool ReadableDocumentFile(const char* name);
