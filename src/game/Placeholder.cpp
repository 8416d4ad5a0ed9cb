// The game library needs one source until its components land.
