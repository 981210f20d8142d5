# Library files compiled alone rather than in a batch (cmake/Quillora.cmake): a file whose
# file-local helper or constant has the same name as another file's of its library, or which
# includes a header that cannot meet one of its neighbours'. None is today: give such a helper
# a name of its own, or one home in a shared header, rather than listing its file here.
set(QUILLORA_COMPILED_ALONE)
