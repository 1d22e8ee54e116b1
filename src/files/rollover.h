#pragma once

namespace keldray {

class Model;

// Turns the model into the start of the next period: the closing funding becomes the opening
// funding. False when the save question is cancelled, or when the rolled-over model drives a cell out
// of its limits: the model is then as it was.
bool RolloverModel(Model& model);

}  // namespace keldray
