#pragma once

// Plugs the report windows that exist into the catalogue; the others keep
// their placeholder window.
void registerReportWindows();
