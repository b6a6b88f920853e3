#pragma once
// Layouts, column widths and stored window positions are in twips, drawn for 96 dpi.
inline constexpr int kTwipsPorPixel = 15;
