#pragma once
// The JSON manifest that describes a product, in both directions: read into a PackProduct for
// build, and printed from an installer's contents by inspect, in a form that build reads back to
// the same installer.
#include <filesystem>
#include <string>

#include "tools/pack/manifest/json_fields.h"
#include "tools/pack/product.h"

namespace qelu::pack {

// Reads the manifest; relative paths in it are taken from base (the manifest's folder). Throws
// ManifestError naming the field's JSON path.
PackProduct ReadManifest(const Json& manifest, const std::filesystem::path& base);
PackProduct ReadManifestFile(const std::filesystem::path& path);

// The manifest of product. A file's "source" is its FileName as extract writes it (a relative
// path with '/' separators), so the manifest builds again next to the extracted files.
Json WriteManifest(const PackProduct& product);

// Adds the header values that build computes to the manifest's "header", for information.
void AddHeaderFacts(Json& manifest, const ArchiveHeader& header);

}  // namespace qelu::pack
