#pragma once
// The converter behind csv2json, as a function the tests call with their own streams and client.

#include <ostream>
#include <string>
#include <vector>

#include "engine/net/IHttpClient.h"

namespace BW::Tools {

// args as after the program name:
//   <sheet.csv | http(s)://address | --sheet <spreadsheetId> <sheetId>> [-o <out.json>]
//   [--titles <FieldPath> [--prefix]]
// Writes the JSON array (or the titles) to the -o file or to out, and every refusal to err.
// Returns 0 on success, 1 when the sheet cannot be read or converted, 2 for bad arguments.
// A download drives its own frame loop and ends within the loader's 30 s.
int RunCsv2Json(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, engine::IHttpClient& http);

}  // namespace BW::Tools
