// The pick lists and lookup windows.
