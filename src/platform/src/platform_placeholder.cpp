// Removed once the first platform source lands.
namespace zo::platform {}
