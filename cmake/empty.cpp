// Keeps the core object library non-empty in every configuration.
