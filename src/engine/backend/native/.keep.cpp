// Keeps the native backend library non-empty before its first source lands.
