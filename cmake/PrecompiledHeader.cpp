// The source of the objects that build the shared precompiled headers (see
// PrecompiledHeaders.cmake); the headers themselves come first in every file.
