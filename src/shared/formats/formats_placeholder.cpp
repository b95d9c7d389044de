// Removed once the first format source lands.
namespace zo {}
