// Built by the report engine.
