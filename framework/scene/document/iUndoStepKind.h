#pragma once
// What a stored undo step is about to change: the model (objects, their data, catalogues,
// scenarios, settings), only how the model is shown (visibility, colours), or only the results
// computed from the model (a calculation run, its results cleared, the bars placed from them).
enum class iUndoStepKind { Model, Display, Results };
