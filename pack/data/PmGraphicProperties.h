#pragma once
// Makes graphic-typed published properties (TGraphic and its descendants)
// map to graphic fields: property discovery saves a graphic to bytes and
// loads it back through the functions registered here.
//
// The glue lives with the data pack because it joins the pack's property
// mapping to the control framework's graphics; the framework itself knows
// nothing of the pack. A program with graphic properties (or the grid, or
// the demo) calls RegisterGraphicProperties() once at start-up.

void RegisterGraphicProperties();
