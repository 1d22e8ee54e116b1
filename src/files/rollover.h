#pragma once

namespace keldray {

class Model;

// Turns the model into the start of the next period: the closing funding becomes the opening
// funding. False when the save question is cancelled.
bool RolloverModel(Model& model);

}  // namespace keldray
