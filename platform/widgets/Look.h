#pragma once

// Gives the application its style, font and colours. A label with the property "title" becomes a section's
// title strip, one with "heading" the lighter strip of a group within a section, and one with
// "fieldCaption" the white box above an input field.
void ApplyLook();
