#pragma once

// World generator settings for test and benchmark data folders that need a
// world's content to load and generate no ecoregion, terrain or vegetation
// of their own.

namespace testsupport {

inline constexpr const char* GENERATOR_SETTINGS =
    "<landscapeGenerator><shape>"
    "<archipelago landTerritories=\"0.3\" patchSizeMin=\"0.1\" patchSizeMax=\"0.2\"/>"
    "<continents landTerritories=\"0.35\" patchSizeMin=\"0.2\" patchSizeMax=\"0.4\"/>"
    "<pangea landTerritories=\"0.4\" patchSizeMin=\"0.6\" patchSizeMax=\"1.0\"/>"
    "</shape><ecoregions><land/><water/></ecoregions><vegetation><land/></vegetation>"
    "</landscapeGenerator>\n";

} // namespace testsupport
