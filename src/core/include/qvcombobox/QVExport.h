// SPDX-License-Identifier: MIT
#pragma once

/// The libraries are built with every symbol hidden (-fvisibility=hidden);
/// QV_EXPORT marks what a program may use: the classes and functions of the
/// installed headers, whose binary interface each major version keeps.
#define QV_EXPORT __attribute__((visibility("default")))
