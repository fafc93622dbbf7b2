// Keeps a library non-empty before its first source exists.
