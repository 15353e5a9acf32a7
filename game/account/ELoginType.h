#pragma once

// The provider of the last sign-in; stored as its number.
enum class ELoginType { None = 0, Facebook = 1, Google = 2, Guest = 3, Apple = 4 };
