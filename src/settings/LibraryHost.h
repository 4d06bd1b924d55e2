#pragma once

// The library's web site, named once for every caption and address that shows it.
#define VORLAT_LIBRARY_HOST "libgen.rs"
