// placeholder header of the data floor
