// Keeps every layer's object library non-empty in every world.
