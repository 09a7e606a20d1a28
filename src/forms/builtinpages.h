#pragma once
// Registers the pages that exist so far with the main window's page registry.
void registerBuiltInPages();
