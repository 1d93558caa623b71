#pragma once

namespace cs {

/// In a browser the progress file lives in memory and is copied to the page's persistent
/// storage on request; on the desktop the file already is on disk and this does nothing.
class BrowserDisk {
public:
    /// Asks for the files written so far to be copied to persistent storage.
    static void sync();
};

} // namespace cs
