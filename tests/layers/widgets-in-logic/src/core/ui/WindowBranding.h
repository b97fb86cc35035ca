// placeholder header of the shared widgets
