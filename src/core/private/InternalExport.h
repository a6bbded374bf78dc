// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Marks what the class library's own libraries share beyond the installed API:
// the widgets read form descriptions and split a memo's text into lines, the
// component sorts and reads and writes lists files, with the core's internals.
// Exported so that the shared libraries link, but no program may rely on it:
// the binary interface check leaves it out.
#define QV_INTERNAL_EXPORT __attribute__((visibility("default")))

// Marks a hook that only this project's own tests use, such as a cost counter:
// it is hidden from the shared libraries, and the tests of internals link
// static copies of them, where it is reachable.
#define QV_TEST_EXPORT
